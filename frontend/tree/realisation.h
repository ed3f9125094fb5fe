#pragma once

// Making the widgets of a page tree, and keeping them in step with it.

#include "frontend/tree/layout_node.h"

namespace frontend {

// Makes the widgets that the subtree lacks, and gives each its properties and its callback. They
// get their lists, values and states from the next ApplyNodeChanges. A root goes under the root
// view; nothing happens below a parent that has no widget.
void RealizePageTree(LayoutNode& node);

// Takes the subtree's widgets off the screen. The nodes stay.
void UnrealizePageTree(LayoutNode& node);

// Does what the refresh level of each node of a realised subtree asks for, and realises the nodes
// that have joined it.
void ApplyNodeChanges(LayoutNode& node);

// The same for a subtree that is coming onto the screen: every widget enters the focus chain, in
// tree order.
void ApplyNodeChangesAndEnterFocusChain(LayoutNode& node);

// Marks the list, value and state of every node of the subtree as out of date.
void RefreshPageValues(LayoutNode& node);

// A dormant subtree keeps its widgets, hidden. It costs its page's refreshes nothing, and stays out
// of the focus chain when that is filled again.
void SetDormant(LayoutNode& node, bool dormant);

// RefreshPageValues, then ApplyNodeChanges. Null does nothing.
void RefreshNow(LayoutNode* node);

}  // namespace frontend
