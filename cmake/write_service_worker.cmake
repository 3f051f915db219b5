# Writes the page's service worker (cmake -P): TEMPLATE with its cache named
# for VERSION and a digest of the FILES in PAGE (separated by commas), which
# it keeps.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
foreach(file ${FILES})
    file(SHA256 ${PAGE}/${file} digest)
    string(APPEND digests "${digest} ${file}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(FALVIK_CACHE "falvik-${VERSION}-${digest}")
list(TRANSFORM FILES REPLACE "(.+)" "'\\1'")
list(JOIN FILES ", " FALVIK_PAGE_FILES)
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
