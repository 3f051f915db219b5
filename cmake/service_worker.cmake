# falvik_service_worker(PAGE folder VERSION version FILES name... AFTER target...)
# Writes PAGE/sw.js, the page's service worker, which keeps the FILES of PAGE
# (made by the AFTER targets) for playing offline. Its cache is named for the
# version and a digest of those files: any new build of the page is a new
# worker, which takes the new files and deletes the old cache.
function(falvik_service_worker)
    cmake_parse_arguments(PARSE_ARGV 0 worker "" "PAGE;VERSION" "FILES;AFTER")
    list(TRANSFORM worker_FILES PREPEND ${worker_PAGE}/ OUTPUT_VARIABLE paths)
    list(JOIN worker_FILES "," files_argument)
    set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../platform/backends/web/page/sw.js.in)
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/write_service_worker.cmake)
    add_custom_command(OUTPUT ${worker_PAGE}/sw.js
        COMMAND ${CMAKE_COMMAND} -DPAGE=${worker_PAGE} -DVERSION=${worker_VERSION}
                -DFILES=${files_argument} -DTEMPLATE=${template} -P ${script}
        DEPENDS ${worker_AFTER} ${paths} ${template} ${script}
        COMMENT "Writing the page's service worker")
endfunction()
