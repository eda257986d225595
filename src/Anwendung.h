// Application-wide set-up shared by the program and its window tests.
#pragma once

// Sets the application's name, title, style and icon; needs the QApplication to exist.
void richteAnwendungEin();

// Creates the main window (which starts the first game), then the two dialogs, hidden.
void erzeugeFenster();
