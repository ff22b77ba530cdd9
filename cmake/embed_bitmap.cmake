# cmake -DINPUT=x.bmp -DOUTPUT=x.cpp -DNAME=Name -DTYPE=Bitmap -P embed_bitmap.cmake
# Turns one BMP file into a C++ table that registers itself as a resource of the program.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made by the build from ${NAME}.bmp.\n#include \"kernel/resources.h\"\n\n"
  "#include <cstdint>\n\nnamespace {\n\nconst uint8_t kBytes[${size}] = {\n${bytes}\n};\n"
  "const vyr::kernel::StaticResource kReg(ResType::${TYPE}, \"${NAME}\", kBytes, sizeof kBytes);\n\n}  // namespace\n")
