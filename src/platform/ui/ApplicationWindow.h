#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

// The application's one window. Until its root view is set it shows the launch picture:
// the background and the logo, without any text, so that its first frame needs no fonts
// and comes up at once; the first screen, with its fonts and texts, is built behind it.
// Main thread only.
class ApplicationWindow final : public QWidget {
public:
    explicit ApplicationWindow(QWidget* parent = nullptr);

    // Takes `root` as the window's whole content, in place of the launch picture or of an
    // earlier root, which is deleted.
    void setRootView(QWidget* root);
    QWidget* rootView() const { return root; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> root;
    QPixmap logo;
};
