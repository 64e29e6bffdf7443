// The floor for start-up: the least a Qt Widgets program does to show a
// window of the box window's size with one line of Japanese text. The
// Japanese font is asked for by its own installed name, as the application
// font, which is the cheapest way through Qt's font matching.
//
// Usage: floor_window WIDTH HEIGHT FAMILY
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int width = args.size() > 1 ? args[1].toInt() : 261;
    const int height = args.size() > 2 ? args[2].toInt() : 195;
    const QString family = args.size() > 3 ? args[3] : QStringLiteral("IPAPGothic");
    QApplication::setFont(QFont(family, 9));

    QWidget window;
    window.setWindowTitle(QStringLiteral("床"));
    window.setFixedSize(width, height);
    auto* label = new QLabel(QStringLiteral("馬連・枠連・ワイド 15点 1,500円"), &window);
    label->move(8, 8);
    window.show();
    return QApplication::exec();
}
