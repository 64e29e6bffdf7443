#pragma once
// Building windows from design tables.
//
// Window designs are kept in twips (1/1440 inch), one row a control, so that
// they read like the design they come from. One helper turns twips into
// logical pixels; Qt's high-DPI scaling does the rest.
#include <QFont>
#include <QHash>
#include <QRadioButton>
#include <QString>
#include <span>

class QWidget;

namespace mamekazoe {

// Logical pixels for a length in twips at the primary screen's logical DPI.
int twips(int value);
QRect twipsRect(int left, int top, int width, int height);

// Lets the design fonts ("MS UI Gothic", "Times New Roman", "Arial") resolve
// to installed fonts of the same kind and metrics. Idempotent.
void installFontSubstitutions();

struct DesignFont {
    const char16_t* family = nullptr; // nullptr: the window's font
    qreal points = 0;
    bool bold = false;
    bool underline = false;
};

QFont designFont(const DesignFont& font);
// "MS UI Gothic" 9 pt, the font of every window but the About window.
QFont windowFont();

enum class Kind { Frame, Option, Text, Label, Button };

namespace DesignFlag {
inline constexpr int RightAlign = 1;
inline constexpr int Border = 2;
// Labels: wrap onto further lines, growing downwards when the lines need it.
inline constexpr int WordWrap = 4;
} // namespace DesignFlag

struct DesignRow {
    const char16_t* name;
    Kind kind;
    const char16_t* parent; // nullptr: the client area
    const char16_t* caption;
    int left, top, width, height;
    DesignFont font = {};
    int flags = 0;
    int maxLength = 0; // text boxes: 0 means no limit
};

// Creates and places every control of rows inside client, in table order
// (which is also the focus order). Returns them by name.
class Design {
public:
    Design(QWidget* client, std::span<const DesignRow> rows);

    template <typename T>
    T* get(QStringView name) const
    {
        return static_cast<T*>(m_widgets.value(name.toString()));
    }

private:
    QHash<QString, QWidget*> m_widgets;
};

// An option button whose caption wraps onto a second line when it does not
// fit, breaking after a "・" where it can; text() keeps the caption intact.
class WrapRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString wrapped(int width) const;
};

} // namespace mamekazoe
