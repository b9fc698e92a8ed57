#include "PushButton.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "ClassicLook.h"
#include "KeypadEnter.h"

namespace quindor {

namespace {

// Between the focus frame's line and the letters beside it, one clear column:
// a dotted line next to a letter reads as a stroke of it ("Please" as "Biease").
constexpr int kFrameLineAndClearColumn = 2;

}  // namespace

// Not an auto-default button: outside a dialog that would only draw it as the
// default button while it has the focus, with less room for the caption.
PushButton::PushButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

QRect PushButton::FocusFrame() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state |= QStyle::State_HasFocus;
    return style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
}

// What the caption needs of the button's width, as the style sizes a button
// around its text: the text's advance, the button's margin and its frame. Not
// the size hint: styles give every button with a caption a least width (75 or
// 80 pixels), which a short caption like "Set" must not be squeezed to meet.
int PushButton::CaptionWidth(const QFont& font) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return QFontMetrics(font).horizontalAdvance(text()) +
           style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
           2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
}

void PushButton::FitCaption() {
    setFont(look::FittedFont(font(), [this](const QFont& font) {
        setFont(font);
        const int room = FocusFrame().width() - 2 * kFrameLineAndClearColumn;
        // The letters' own extent, not their advance: the frame must clear the ink.
        const int letters = QFontMetrics(font).tightBoundingRect(text()).width();
        return std::max(double(CaptionWidth(font)) / width(), double(letters) / room);
    }));
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (IsKeypadEnter(*event)) {
        event->accept();  // the screen reader's, and no one else's here
        return;
    }
    // Any modifier makes Return something else.
    if (event->key() != Qt::Key_Return || event->modifiers() != Qt::NoModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat()) {
        click();
    }
}

}  // namespace quindor
