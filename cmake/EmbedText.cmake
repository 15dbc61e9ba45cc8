# Writes OUTPUT, a C++ source in which `extern "C" const char SYMBOL[]` holds the bytes of INPUT as
# they are (and a terminating NUL) and SYMBOL_size their number. Run by corvix_embed_text.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Every byte escaped, so that no escape runs on into the next character; 32 bytes a line.
set(literal "")
set(offset 0)
while(offset LESS digits)
  string(SUBSTRING "${hex}" ${offset} 64 chunk)
  string(REGEX REPLACE "(..)" "\\\\x\\1" chunk "${chunk}")
  string(APPEND literal "\n    \"${chunk}\"")
  math(EXPR offset "${offset} + 64")
endwhile()
if(literal STREQUAL "")
  set(literal " \"\"")
endif()
file(WRITE "${OUTPUT}.part"
  "// Generated from ${INPUT}; edit that file instead.\n"
  "#include <cstdint>\n\n"
  "extern \"C\" const char ${SYMBOL}[] =${literal};\n"
  "extern \"C\" const std::int32_t ${SYMBOL}_size = ${size};\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
