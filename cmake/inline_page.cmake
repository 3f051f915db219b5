# Writes the page's index.html (cmake -P) from SOURCE with its own style sheet
# and scripts written into it: the page's first frame waits for no request of
# them (each costs the browser's main thread, the more on a slow phone), and
# the style sheet holds no script back. DIRECTORY holds the files it names;
# OUTPUT is the page written.
file(READ ${SOURCE} html)
string(REGEX MATCHALL "<link rel=\"stylesheet\" href=\"[^\"]+\">|<script src=\"[^\"]+\"></script>"
       tags "${html}")
foreach(tag ${tags})
    string(REGEX MATCH "(href|src)=\"([^\"]+)\"" attribute "${tag}")
    file(READ ${DIRECTORY}/${CMAKE_MATCH_2} content)
    if(tag MATCHES "^<link")
        set(inlined "<style>\n${content}</style>")
    else()
        set(inlined "<script>\n${content}</script>")
    endif()
    string(REPLACE "${tag}" "${inlined}" html "${html}")
endforeach()
file(WRITE ${OUTPUT} "${html}")
