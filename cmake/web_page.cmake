# The page: index.html with its style and scripts written in, its manifest,
# the game's falvik.js and falvik.wasm, its icons (tools/), and the service
# worker that keeps them all for playing offline, in page/; and a zip of it
# for any static host.
set(page ${PROJECT_BINARY_DIR}/page)
set_target_properties(falvik PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page})
set(page_dir ${PROJECT_SOURCE_DIR}/platform/backends/web/page)

# The script and the WebAssembly carry one build identity, stamped into both
# once they are linked: the page refuses a pair of two builds.
set(build_identity ${PROJECT_SOURCE_DIR}/platform/backends/web/build_identity.js)
target_link_options(falvik PRIVATE --pre-js=${build_identity})
set_property(TARGET falvik APPEND PROPERTY LINK_DEPENDS ${build_identity})
find_program(FALVIK_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(TARGET falvik POST_BUILD
    COMMAND ${FALVIK_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/stamp_build.py ${page}/falvik.js
            ${page}/falvik.wasm
    COMMENT "Stamping the game's script and WebAssembly with their build")

set(inlined_sources page.css pixels.js touch.js layout.js legend.js page.js)
list(TRANSFORM inlined_sources PREPEND ${page_dir}/)
add_custom_command(OUTPUT ${page}/index.html
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${page_dir}/index.html -DDIRECTORY=${page_dir}
            -DOUTPUT=${page}/index.html -P ${PROJECT_SOURCE_DIR}/cmake/inline_page.cmake
    DEPENDS ${page_dir}/index.html ${inlined_sources} cmake/inline_page.cmake
    COMMENT "Writing the page with its style and scripts")
configure_file(${page_dir}/manifest.webmanifest ${page}/manifest.webmanifest COPYONLY)
set(page_files index.html manifest.webmanifest falvik.js falvik.wasm)
foreach(icon ${FALVIK_PAGE_ICONS})
    get_filename_component(name ${icon} NAME)
    list(APPEND page_files ${name})
endforeach()

include(${PROJECT_SOURCE_DIR}/cmake/service_worker.cmake)
falvik_service_worker(PAGE ${page} VERSION ${PROJECT_VERSION} FILES ${page_files}
    AFTER falvik icons)

set(zip ${PROJECT_BINARY_DIR}/falvik-web-${PROJECT_VERSION}.zip)
add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${page_files} sw.js
    WORKING_DIRECTORY ${page}
    DEPENDS ${page}/sw.js
    COMMENT "Packing the page into a zip")
add_custom_target(page_zip ALL DEPENDS ${zip})
