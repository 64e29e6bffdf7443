// Every window and widget class of the program is known to Qt's meta-object
// system by its own name: qobject_cast finds it, and tools that show class
// names (accessibility, GammaRay, style sheets) see it, not its Qt base.
#include "uitest.h"

#include "ui/frmclipboard.h"
#include "ui/frmformation.h"
#include "ui/frmmain.h"
#include "ui/frmmulti.h"
#include "ui/frmversion.h"
#include "ui/windows.h"

using mamekazoe::FrmClipBoard;
using mamekazoe::FrmFormation;
using mamekazoe::FrmMain;
using mamekazoe::FrmMulti;
using mamekazoe::FrmVersion;
namespace Windows = mamekazoe::Windows;

namespace {
struct ClassCase {
    const char* className;
    QObject* (*make)();
    // qobject_cast to the class itself, and to a sibling class that it is not.
    bool (*castsToItself)(QObject*);
    bool (*castsToOther)(QObject*);
};

template <typename T>
bool castsTo(QObject* object)
{
    return qobject_cast<T*>(object) == object;
}

template <typename T>
bool castsToNull(QObject* object)
{
    return qobject_cast<T*>(object) == nullptr && object != nullptr;
}

const ClassCase kKinds[] = {
    {"mamekazoe::FrmMain", []() -> QObject* { return Windows::frmMain(); }, castsTo<FrmMain>, castsToNull<FrmMulti>},
    {"mamekazoe::FrmMulti", []() -> QObject* { return Windows::frmMulti(); }, castsTo<FrmMulti>,
     castsToNull<FrmFormation>},
    {"mamekazoe::FrmFormation", []() -> QObject* { return Windows::frmFormation(); }, castsTo<FrmFormation>,
     castsToNull<FrmMain>},
    {"mamekazoe::FrmClipBoard", []() -> QObject* { return Windows::frmClipBoard(); }, castsTo<FrmClipBoard>,
     castsToNull<FrmVersion>},
    {"mamekazoe::FrmVersion", []() -> QObject* { return new FrmVersion; }, castsTo<FrmVersion>,
     castsToNull<FrmClipBoard>},
};
} // namespace

class TstMetaObjects : public QObject {
    Q_OBJECT

private slots:
    void init() { beginUiTest(); }
    void cleanup() { endUiTest(); }

    void classesKnowTheirNames_data()
    {
        QTest::addColumn<int>("kind");
        for (int i = 0; i < int(std::size(kKinds)); ++i)
            QTest::newRow(kKinds[i].className) << i;
    }
    void classesKnowTheirNames()
    {
        QFETCH(int, kind);
        const ClassCase& k = kKinds[kind];
        QObject* object = k.make();
        QVERIFY(object);
        QCOMPARE(object->metaObject()->className(), k.className);
        QVERIFY(k.castsToItself(object));
        QVERIFY(k.castsToOther(object));
    }
};

QTEST_MAIN(TstMetaObjects)
#include "tst_metaobjects.moc"
