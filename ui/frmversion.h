#pragma once
// The About window: name and version, author, and a contact address that
// opens the user's mail program when clicked, or by Enter or Space once
// reached by Tab; to a screen reader it is a link with a press action.
#include <QDialog>
#include <functional>

class QLabel;

namespace mamekazoe {

class FrmVersion : public QDialog {
    Q_OBJECT

public:
    explicit FrmVersion(QWidget* owner = nullptr);

    // The desktop's open action on a URI; it calls failed, at once or later,
    // when nothing could open the URI. Tests replace it to see the URI; an
    // empty handler restores the real one.
    using OpenUri = std::function<void(const QString& uri, std::function<void()> failed)>;
    static void setOpenUriHandler(OpenUri handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void createControls();
    void load();
    void mailClick();

    friend class MailLinkAccessible;

    QLabel* LblMail = nullptr;
    bool m_afterDoubleClick = false;
};

} // namespace mamekazoe
