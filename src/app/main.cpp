#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wurzelkorb"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Wurzelkorb"));
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
