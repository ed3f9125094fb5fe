// Text is drawn from the kit's own glyph cache, never by cairo. Defining cairo's default font
// backend here keeps it out of the link, and with it fontconfig and most of FreeType's modules.

// NOLINTBEGIN(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" {
extern const void* const _cairo_ft_font_face_backend[8];
const void* const _cairo_ft_font_face_backend[8] = {};
void _cairo_ft_font_reset_static_data() {}
}
// NOLINTEND(bugprone-reserved-identifier,readability-identifier-naming)
