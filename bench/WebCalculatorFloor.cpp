// The floor of WebCalculatorBenchmark: the least a program does to show the web calculator's
// page. It shares Qt's OpenGL context, as Qt WebEngine needs, and shows the page at ADDRESS in
// a QWebEngineView at X,Y, WIDTH x HEIGHT, until it is ended. The stand-in's certificate,
// which no authority signed, is accepted for the loopback address only.
//
//   velmora-web-calculator-floor ADDRESS X Y WIDTH HEIGHT

#include <QApplication>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QWebEngineView view;
    QObject::connect(view.page(), &QWebEnginePage::certificateError,
                     [](const QWebEngineCertificateError& error) {
                         QWebEngineCertificateError answer = error;
                         if (error.url().host() == "127.0.0.1") {
                             answer.acceptCertificate();
                         } else {
                             answer.rejectCertificate();
                         }
                     });
    view.setGeometry(QString(argv[2]).toInt(), QString(argv[3]).toInt(), QString(argv[4]).toInt(),
                     QString(argv[5]).toInt());
    view.show();
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    return QApplication::exec();
}
