#pragma once

// A lower subsystem calls a higher one through a small interface of its own. Each file in this
// folder stores the implementations of one topic.
namespace driver {

// Runs every function declared below. It only stores objects, and calls none of them.
void ConnectSubsystems();

void ConnectFrontEnd();
void ConnectMaintenanceUtilities();
void ConnectOptionLists();
void ConnectPostScreen();
void ConnectTextBrowser();

}  // namespace driver
