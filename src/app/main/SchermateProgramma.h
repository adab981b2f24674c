#pragma once

class TMainForm;

/// Registers every screen of the program with the main window, so that its
/// menu entry and side-bar shortcut open it.
void RegistraSchermate(TMainForm& mainForm);
