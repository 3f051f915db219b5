# The page: index.html with its style, scripts and manifest, the game's
# falvik.js and falvik.wasm, its icons (tools/), and the service worker that
# keeps them all for playing offline, in page/; and a zip of it for any
# static host.
set(page ${PROJECT_BINARY_DIR}/page)
set_target_properties(falvik PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page})
set(page_sources index.html page.css pixels.js touch.js page.js manifest.webmanifest)
foreach(file ${page_sources})
    configure_file(platform/web/page/${file} ${page}/${file} COPYONLY)
endforeach()
set(page_files ${page_sources} falvik.js falvik.wasm)
foreach(icon ${FALVIK_PAGE_ICONS})
    get_filename_component(name ${icon} NAME)
    list(APPEND page_files ${name})
endforeach()

# The worker's cache is named for the version and a digest of the files it
# keeps: any new build of the page is a new worker, which takes the new files
# and deletes the old cache.
list(TRANSFORM page_files PREPEND ${page}/ OUTPUT_VARIABLE page_paths)
list(JOIN page_files "," files_argument)
add_custom_command(OUTPUT ${page}/sw.js
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page} -DVERSION=${PROJECT_VERSION}
            -DFILES=${files_argument} -DTEMPLATE=${PROJECT_SOURCE_DIR}/platform/web/page/sw.js.in
            -P ${PROJECT_SOURCE_DIR}/cmake/write_service_worker.cmake
    DEPENDS falvik icons ${page_paths} platform/web/page/sw.js.in cmake/write_service_worker.cmake
    COMMENT "Writing the page's service worker")

set(zip ${PROJECT_BINARY_DIR}/falvik-web-${PROJECT_VERSION}.zip)
add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${page_files} sw.js
    WORKING_DIRECTORY ${page}
    DEPENDS ${page}/sw.js
    COMMENT "Packing the page into a zip")
add_custom_target(page_zip ALL DEPENDS ${zip})
