#pragma once

namespace frontend {

// Lists the changes, and offers to save them and reset. Returns at once, like the next one.
void ShowChangeReview();

// Lists what the last such save changed.
void ShowLastModified();

}  // namespace frontend
