# Writes a file's bytes into a C++ source file as an array, for a program
# that has no file system to read them from at run time:
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<array name> -P embed_file.cmake
# defines `const unsigned char NAME[]` and `const std::size_t NAMESize`.
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "(..)" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
    "// Made by the build from ${NAME}'s file; not to be edited.\n"
    "#include <cstddef>\n"
    "extern const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
    "extern const std::size_t ${NAME}Size = ${size};\n")
