// The glyph-run cache: texts as an aliased font renders them, kept as runs of pixels.
#pragma once

#include "platform/Scanlines.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace ui::detail {

// A text as the font renders it, kept so that writing it again needs no painter.
struct Schriftzug {
    std::uint64_t nummer = 0; // tells it apart from every other one made
    QFont font;
    QString text;
    int breite = 0, hoehe = 0; // of the background box
    int oben = 0, unten = 0;   // rows oben .. unten - 1 of the box hold every glyph pixel
    std::vector<Lauf> laeufe;  // glyph pixels, relative to the box's top-left corner
    QRect umriss;              // the box and every glyph pixel, relative to the same corner
};

// The texts written lately, each rendered once.
class Schriftzuege {
  public:
    // `text` in `font`; valid until the next call.
    const Schriftzug& hole(const QFont& font, const QString& text);

  private:
    std::vector<Schriftzug> schriftzuege_;
    std::uint64_t nummer_ = 0;
};

} // namespace ui::detail
