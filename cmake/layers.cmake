# The layers' arrows, kept by the build: a target shows its consumers only its
# own headers. They are linked into a folder of the build tree made for that
# target alone, under the prefix they are included by ("platform/draw/canvas.h"),
# and that folder is the target's include path; the source tree itself is on
# no include path. A header of a layer above, or of another backend, is then
# simply not there to include.
#
# falvik_expose_headers(<target> <PUBLIC|PRIVATE|INTERFACE> <prefix>)
# Exposes the headers of the current source folder; sets FALVIK_HEADERS_ROOT
# to the folder made, for targets that are to see them too.
function(falvik_expose_headers target scope prefix)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${prefix})
    foreach(header ${headers})
        get_filename_component(name ${header} NAME)
        file(CREATE_LINK ${header} ${root}/${prefix}/${name} SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} ${root})
    set(FALVIK_HEADERS_ROOT ${root} PARENT_SCOPE)
endfunction()
