// Qt's messages while the application is set up: held back, and one line of the program's own
// when Qt's platform cannot start or memory runs out.
#pragma once

#include "Start.h"

// While it exists, Qt's messages are held back and the library loader is asked for its reasons.
// If Qt's platform cannot start, the program ends with one line saying why (status 1), as it does
// when memory runs out. Destroyed, it lets the held messages out as usual, the library loader's
// only where the user's logging rules ask for them.
class Startmeldungen {
  public:
    explicit Startmeldungen(const start::Umgebung& umgebung);
    ~Startmeldungen();
    Startmeldungen(const Startmeldungen&) = delete;
    Startmeldungen& operator=(const Startmeldungen&) = delete;
};
