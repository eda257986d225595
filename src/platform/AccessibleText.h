// What a screen reader's review reads on the text box, the progress bars and the top panel.
#pragma once

class QAccessibleInterface;
class QObject;

namespace ui::detail {

// The interface for a text box, a progress bar or a panel; nullptr for any other object.
QAccessibleInterface* readableInterface(QObject* object);

} // namespace ui::detail
