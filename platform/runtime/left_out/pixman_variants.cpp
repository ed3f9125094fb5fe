// pixman's MMX and SSE variants are a third of its code, and an emulated processor runs them slower
// than its integer code. Its variant for pixels behind accessor functions is never asked for.

// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" {
void* _pixman_x86_get_implementations(void* fallback) { return fallback; }
void _pixman_bits_image_setup_accessors_accessors(void* /*image*/) {}
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
