// The one translation unit that compiles stb_vorbis's implementation (it is a C file under a
// header's name: without STB_VORBIS_HEADER_ONLY it defines the decoder).
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
