#pragma once

#include <string>

#include "frontend/tree/layout_node.h"
#include "protocols/post_manager.h"
#include "utilities/volumes/save_file.h"

// What the pages of all utilities do alike.
namespace utilities {

// The front end's main page and its focus at one moment, for a utility that takes their place.
class ReturnPoint {
 public:
  ReturnPoint();

  // False, with nothing shown, when there was no main page.
  bool Restore() const;

 private:
  Ref<frontend::LayoutNode> page_;
  WeakRef<frontend::LayoutNode> focus_;
};

// Shows the page and runs the GUI until EndPageLoop. Unlike a pop-up's, its lists report to their
// own handlers.
void RunPageLoop(frontend::LayoutNode& page, frontend::LayoutNode* focus = nullptr);
void EndPageLoop();

// After a dialog, the main page comes back with the focus where it is now.
void KeepFocus();

bool AskYesNo(StringId title, StringId question);

// Why a file was not saved.
StringId SaveFailureText(SaveResult result);

}  // namespace utilities
