// A library with nothing Qt's X11 platform plugin asks of the one it stands in for.
int oktaquadLeereBibliothek = 0;
