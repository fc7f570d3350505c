// The help window of the Qt driver: WinHelp shows HTML help files in it.
#pragma once

namespace win::qt {

// Installs the help window as the platform layer's help viewer; one window,
// reused for every request, that the user closes as any other.
void InstallHelpViewer();

// Removes the viewer and closes its window.
void RemoveHelpViewer();

}  // namespace win::qt
