// A second reference for the app's start-up: the bare window (BareWindow.cpp) with what any
// first screen has, a title, a text field and a button in the app's typeface, so that the
// cost of showing text at all (fonts found, loaded and shaped) shows apart from the app's.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/ui/FirstFrameReport.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstFrameReport::install(application);
    QWidget window;
    window.resize(390, 844);
    auto* layout = new QVBoxLayout(&window);
    auto* title = new QLabel("Sign in");
    title->setFont(QFont("Inter", 24, QFont::Bold));
    auto* field = new QLineEdit;
    field->setPlaceholderText("E-mail address");
    field->setFont(QFont("Inter", 17));
    auto* button = new QPushButton("Continue");
    button->setFont(QFont("Inter", 17));
    layout->addWidget(title);
    layout->addWidget(field);
    layout->addWidget(button);
    layout->addStretch();
    window.show();
    return QApplication::exec();
}
