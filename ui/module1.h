#pragma once
// The two values that live for the whole run, shared by every window: the
// bet text switch and the bet text of the last calculation. Every
// calculator's check mark follows the switch through ClipEnabledChanged.
#include <QObject>
#include <QString>

class Module1 : public QObject {
    Q_OBJECT

public:
    // The one instance, for connecting to its signal.
    static Module1* instance();

    // The bet text switch: when on, each calculation fills the bet text window.
    static bool ClipEnabled();
    static void setClipEnabled(bool on);

    // The bet text that the last calculation built.
    static QString ClipText();
    static void setClipText(const QString& text);

signals:
    void ClipEnabledChanged(bool on);

private:
    Module1() = default;

    bool m_clipEnabled = false;
    QString m_clipText;
};
