// Fonts are plain TrueType files. Failing here keeps the decompressors of web fonts, and Brotli's
// dictionary, out of the link.

extern "C" {

int BrotliDecoderDecompress() {
  constexpr int kError = 0;
  return kError;
}

int FT_Gzip_Uncompress() {  // NOLINT(readability-identifier-naming)
  constexpr int kUnimplementedFeature = 7;
  return kUnimplementedFeature;
}

}  // extern "C"
