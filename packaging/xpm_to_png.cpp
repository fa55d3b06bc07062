// Build-time tool: converts an XPM picture (the program's icon) to PNG for the desktop's icon
// theme. Usage: xpm_to_png <in.xpm> <out.png>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv) {
    if (argc != 3) {
        QTextStream(stderr) << "Usage: xpm_to_png <in.xpm> <out.png>" << Qt::endl;
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]), "XPM");
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        QTextStream(stderr) << "xpm_to_png: cannot convert " << argv[1] << Qt::endl;
        return 1;
    }
    return 0;
}
