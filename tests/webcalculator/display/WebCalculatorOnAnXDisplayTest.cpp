// The web calculator as a person meets it on an X display: the real app (velmora) on a private
// Xvfb with the xcb platform, against the stand-in, driven through the X server's test extension
// (a person's clicks and keys) and judged by what the display shows (pixels of a picture of the
// root window, where the page process's window is drawn inside the app's) and by what the app
// and the stand-in say. Every wait is on what the display, the app or the stand-in shows, with a
// generous deadline. The program ends with 77 (skipped) where Xvfb is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "SampleLoginUser.h"
#include "ScreenPixels.h"
#include "StandinProcess.h"
#include "TestSupport.h"
#include "XvfbDisplay.h"
#include "platform/FileLocations.h"
#include "platform/UserDefaults.h"
#include "session/UserAuthorization.h"
#include "session/UserSelectedCountry.h"

namespace fs = std::filesystem;

namespace {

constexpr int patienceMs = 60000;
const QColor blue("#0B5CAD");             // the product screen's buttons
const QColor reportGreen("#1b7f4c");      // the stand-in page's report link
const QColor sameHostPurple("#6a3fa0");   // its link to itself in German
const QColor plainHttpOrange("#c2571a");  // its link to itself over plain HTTP
const QColor toastRed("#D64545");         // the app's transient message
// Keys of Xvfb's default keymap.
constexpr xcb_keycode_t escapeKey = 9;
constexpr xcb_keycode_t tabKey = 23;
constexpr xcb_keycode_t returnKey = 36;

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, patienceMs);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A person's hands, through the display's test extension.
class Hands final {
public:
    Hands() : connection(xcb_connect(nullptr, nullptr)) {
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }
    ~Hands() { xcb_disconnect(connection); }

    void click(QPoint at) {
        xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                            static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), 0);
        settle();
        xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        settle();
        xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        settle();
    }

    void press(xcb_keycode_t key) {
        xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        settle();
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        settle();
    }

    // The window class of the window that has the keyboard.
    std::string keyboardProgram() {
        auto* focus =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        const xcb_window_t window = focus ? focus->focus : XCB_NONE;
        free(focus);
        return programOf(window);
    }

    // The mapped top-level windows of the program of that window class, each with whether it
    // is a popup (override-redirect: a menu) and where it is.
    struct Window {
        QRect area;
        bool popup;
    };
    std::vector<Window> windowsOf(const std::string& program) {
        std::vector<Window> found;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        if (!tree) return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t window = children[i];
            auto* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, window), nullptr);
            auto* geometry =
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
            if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                programOf(window) == program) {
                found.push_back({QRect(geometry->x, geometry->y, geometry->width, geometry->height),
                                 attributes->override_redirect != 0});
            }
            free(attributes);
            free(geometry);
        }
        free(tree);
        return found;
    }

private:
    // The first part of the window's class: the program's name.
    std::string programOf(xcb_window_t window) {
        auto* property = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
            nullptr);
        if (!property) return {};
        const auto* value = static_cast<const char*>(xcb_get_property_value(property));
        std::string name(value,
                         strnlen(value, std::size_t(xcb_get_property_value_length(property))));
        free(property);
        return name;
    }

    // Waits until the server has taken the input, as a person's hand takes its time.
    void settle() {
        xcb_flush(connection);
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        QTest::qWait(50);
    }

    xcb_connection_t* connection;
    xcb_window_t root;
};

// Anna signed in to France, as the app keeps her, in this test's home.
void signedInToFrance() {
    UserDefaults& defaults = UserDefaults::standard();
    LoginUser user = sampleLoginUser();
    UserAuthorization(defaults).saveUser(user);
    UserAuthorization(defaults).setAuthrozied(true);
    UserSelectedCountry(defaults).setSelectedCountry("France");
    UserSelectedCountry(defaults).setCountryModel({"France", true, true, "fr", "€"});
    defaults.synchronize();
}

// The app, started as a person starts it on the display, over the stand-in.
class RunningApp final {
public:
    explicit RunningApp(const StandinProcess& standin) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("VELMORA_SERVICE_HOST", QString::fromStdString(standin.host()));
        environment.insert("VELMORA_PROBE_URL", QString::fromStdString(standin.probeUrl()));
        environment.insert("VELMORA_CA_BUNDLE",
                           QString::fromStdString(StandinProcess::certificate().string()));
        environment.insert("VELMORA_FIRST_FRAME_REPORT", "1");
        // As root the engine needs its sandbox off; an ordinary user's is on.
        if (geteuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("XAUTHORITY");
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QString::fromStdString(logFile.string()));
        process.start(VELMORA_APP_BINARY, {});
    }
    ~RunningApp() {
        process.terminate();
        if (!process.waitForFinished(patienceMs)) process.kill();
    }

    // Waits until the first screen is shown.
    bool showsItsFirstScreen() {
        return waitFor([this] {
            output += process.readAllStandardOutput().toStdString();
            return output.find("first-screen ") != std::string::npos;
        });
    }

    bool alive() const { return process.state() == QProcess::Running && ::kill(pid(), 0) == 0; }
    pid_t pid() const { return pid_t(process.processId()); }
    std::string log() const { return TestSupport::readFile(logFile); }

    // The web calculator's page processes the app runs now.
    std::vector<pid_t> pages() const {
        std::vector<pid_t> found;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // pid (comm) state ppid ...: the name in parentheses may hold blanks.
            const auto closing = line.rfind(')');
            if (closing == std::string::npos || line.find("(velmora-web-ca") == std::string::npos)
                continue;
            std::istringstream rest(line.substr(closing + 2));
            char state = 0;
            pid_t parent = 0;
            rest >> state >> parent;
            if (parent == pid() && state != 'Z') found.push_back(std::stoi(name));
        }
        return found;
    }

    // Libraries of `pattern` that the app's process maps now.
    std::string mapped(const std::regex& pattern) const {
        std::string found;
        std::ifstream maps("/proc/" + std::to_string(pid()) + "/maps");
        for (std::string line; std::getline(maps, line);) {
            if (std::regex_search(line, pattern) &&
                found.find(line.substr(line.rfind(' '))) == std::string::npos)
                found += line.substr(line.rfind(' ')) + "\n";
        }
        return found;
    }

private:
    const fs::path logFile = TestSupport::home().parent_path() / "velmora.log";
    QProcess process;
    std::string output;
};

// The app on the display, as a person sees it and works it.
class Person final {
public:
    explicit Person(RunningApp& app) : app(app) {}

    // The app's main window on the display.
    QRect window() {
        for (const auto& found : hands.windowsOf("velmora")) {
            if (!found.popup && found.area.width() > 100) return found.area;
        }
        return {};
    }
    QImage picture() { return ScreenPixels::grab(window()); }
    QPoint onScreen(QPoint inWindow) { return window().topLeft() + inWindow; }

    // Home's card opens the product screen.
    // The home screen's card, tapped again while the product screen has not come: a loaded
    // machine may draw the home screen before it takes a tap (its start-up download's
    // overlay), and a tap it swallows is not repeated by anyone else. The whole wait keeps
    // the patience of every other step.
    bool openProducts() {
        QDeadlineTimer patience(patienceMs);
        do {
            hands.click(onScreen({195, 180}));
            if (QTest::qWaitFor([this] { return webCalculatorButton().has_value(); }, 5000))
                return true;
        } while (!patience.hasExpired());
        return false;
    }

    // The product screen's web calculator button: under the filled button, the one of the
    // same blue drawn as a frame, found down a column clear of the buttons' texts.
    std::optional<QPoint> webCalculatorButton() {
        const QImage shown = picture();
        constexpr int column = 40;
        std::vector<std::pair<int, int>> runs;  // blue runs down the column: first row, length
        for (int y = 0; y < shown.height(); ++y) {
            const QColor pixel = shown.pixelColor(column, y);
            const bool isBlue = std::abs(pixel.red() - blue.red()) <= 8 &&
                                std::abs(pixel.green() - blue.green()) <= 8 &&
                                std::abs(pixel.blue() - blue.blue()) <= 8;
            if (!isBlue) continue;
            if (!runs.empty() && runs.back().first + runs.back().second == y) {
                ++runs.back().second;
            } else {
                runs.push_back({y, 1});
            }
        }
        for (std::size_t i = 0; i + 2 < runs.size(); ++i) {
            const bool filled = runs[i].second >= 40;
            const bool frame = runs[i + 1].second <= 4 && runs[i + 2].second <= 4 &&
                               runs[i + 2].first - runs[i + 1].first >= 40;
            if (filled && frame)
                return onScreen({195, (runs[i + 1].first + runs[i + 2].first) / 2});
        }
        return std::nullopt;
    }

    // Where the page shows a link of that colour, in its drawn block; empty when it does not.
    QRect link(const QColor& colour) {
        const QRect region = ScreenPixels::regionOf(picture(), colour, 400);
        return region.isEmpty() ? region : region.translated(window().topLeft());
    }
    bool pageIsDrawn() { return !link(reportGreen).isEmpty(); }

    bool openWebCalculator() {
        const auto button = webCalculatorButton();
        if (!button) return false;
        hands.click(*button);
        return waitFor([this] { return pageIsDrawn(); });
    }

    bool shareMenuIsShown() {
        for (const auto& found : hands.windowsOf("velmora")) {
            if (found.popup && !ScreenPixels::grab(found.area).isNull()) return true;
        }
        return false;
    }

    // Escape in the page, which has the keyboard once it is clicked, goes back; the page
    // process ends.
    bool goBackFromThePage() {
        const QRect report = link(reportGreen);
        hands.click(QPoint(report.center().x(), window().bottom() - 40));
        hands.press(escapeKey);
        return waitFor([this] { return webCalculatorButton().has_value() && app.pages().empty(); });
    }

    Hands hands;

private:
    RunningApp& app;
};

// The downloads the app has in its temporary folder.
std::vector<fs::path> downloads() {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (const auto& entry :
         fs::recursive_directory_iterator(FileLocations::temporary(), ignored)) {
        if (entry.path().extension() == ".pdf") found.push_back(entry.path());
    }
    return found;
}

// The stand-in with the calculator page held while `letGo` is missing, the user signed in,
// and the app up to its first screen on the display.
struct OnTheDisplay {
    OnTheDisplay() {
        TestSupport::writeFile(letGo, "");
        signedInToFrance();
        up = standin.running() && app.showsItsFirstScreen() && !person.window().isEmpty();
    }

    const fs::path letGo = TestSupport::home().parent_path() / "let-trx-login-go";
    StandinProcess standin{{"--fault", "trx-login=hold:" + letGo.string()}};
    RunningApp app{standin};
    Person person{app};
    bool up = false;
};

TEST(WebCalculatorOnAnXDisplay, OpensFollowsOnlyItsHostDownloadsToTheShareMenuAndOpensAgain) {
    OnTheDisplay display;
    ASSERT_TRUE(display.up) << display.standin.startFailure() << display.app.log();
    Person& person = display.person;
    RunningApp& app = display.app;
    ASSERT_TRUE(person.openProducts()) << "no product screen";

    ASSERT_TRUE(person.openWebCalculator()) << "no page drawn\n" << app.log();
    EXPECT_EQ(app.pages().size(), 1u);
    // The page is drawn inside the app's window, under its back and profile buttons.
    const QRect report = person.link(reportGreen);
    EXPECT_TRUE(person.window().contains(report)) << report.x() << "," << report.y();
    EXPECT_GT(report.top(), person.window().top() + 40);
    ASSERT_TRUE(app.alive());

    // A link to the calculator's own host loads; one over plain HTTP is refused.
    const std::string loads = "GET /vl/trx-login 200";
    ASSERT_EQ(occurrences(display.standin.output(), loads), 1u);
    person.hands.click(person.link(sameHostPurple).center());
    EXPECT_TRUE(waitFor([&] { return occurrences(display.standin.output(), loads) == 2; }));
    EXPECT_TRUE(waitFor([&] { return person.pageIsDrawn(); }));
    person.hands.click(person.link(plainHttpOrange).center());
    EXPECT_TRUE(waitFor([&] {
        return app.log().find("The web calculator refused to go to http://127.0.0.1:") !=
               std::string::npos;
    })) << app.log();
    EXPECT_EQ(occurrences(display.standin.output(), loads), 2u);
    EXPECT_TRUE(person.pageIsDrawn());
    ASSERT_TRUE(app.alive());

    // The report link's PDF, in the app's share menu.
    person.hands.click(person.link(reportGreen).center());
    EXPECT_TRUE(waitFor([&] { return person.shareMenuIsShown(); })) << app.log();
    ASSERT_EQ(downloads().size(), 1u);
    EXPECT_EQ(downloads()[0].filename(), "TRX-Report.pdf");
    EXPECT_EQ(TestSupport::readFile(downloads()[0]).substr(0, 5), "%PDF-");
    person.hands.press(escapeKey);
    EXPECT_TRUE(waitFor([&] { return !person.shareMenuIsShown(); }));

    // Back from the page, whose process ends with it.
    EXPECT_TRUE(person.goBackFromThePage()) << app.log();
    EXPECT_TRUE(downloads().empty());
    ASSERT_TRUE(app.alive());

    // Again; Tab from the screen's buttons into the page reaches its first link, which Return
    // follows.
    ASSERT_TRUE(person.openWebCalculator()) << app.log();
    person.hands.press(tabKey);
    person.hands.press(tabKey);
    EXPECT_TRUE(waitFor([&] { return person.hands.keyboardProgram() == "velmora-web-calculator"; }))
        << "the keyboard is with " << person.hands.keyboardProgram();
    person.hands.press(returnKey);
    EXPECT_TRUE(waitFor([&] { return person.shareMenuIsShown(); })) << app.log();
    person.hands.press(escapeKey);
    EXPECT_TRUE(waitFor([&] { return !person.shareMenuIsShown(); }));
    EXPECT_TRUE(person.goBackFromThePage()) << app.log();
    EXPECT_TRUE(app.alive());
}

TEST(WebCalculatorOnAnXDisplay, APageProcessKilledWhileLoadingLeavesTheAppUpSayingWhy) {
    OnTheDisplay display;
    ASSERT_TRUE(display.up) << display.standin.startFailure() << display.app.log();
    Person& person = display.person;
    RunningApp& app = display.app;
    ASSERT_TRUE(person.openProducts());
    fs::remove(display.letGo);

    const auto button = person.webCalculatorButton();
    ASSERT_TRUE(button);
    person.hands.click(*button);
    ASSERT_TRUE(waitFor([&] {
        return display.standin.output().find("held trx-login") != std::string::npos;
    })) << app.log();
    const auto pages = app.pages();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(::kill(pages[0], SIGKILL), 0);

    // Back on the product screen, which says why in red.
    EXPECT_TRUE(waitFor([&] {
        return person.webCalculatorButton().has_value() &&
               !ScreenPixels::regionOf(person.picture(), toastRed, 400).isEmpty();
    })) << app.log();
    EXPECT_NE(app.log().find("The web calculator's page process crashed"), std::string::npos);
    EXPECT_TRUE(app.alive());
    TestSupport::writeFile(display.letGo, "");
    EXPECT_TRUE(person.openWebCalculator()) << app.log();
    EXPECT_TRUE(app.alive());
}

// Qt WebEngine and its OpenGL stack are the page process's: the app maps none of them, before
// the web calculator (tests/scripts/AppMapsTest.sh) or after it was opened and left.
TEST(WebCalculatorOnAnXDisplay, AfterTheWebCalculatorTheAppMapsNoOpenGL) {
    OnTheDisplay display;
    ASSERT_TRUE(display.up) << display.standin.startFailure() << display.app.log();
    Person& person = display.person;
    ASSERT_TRUE(person.openProducts());
    ASSERT_TRUE(person.openWebCalculator()) << display.app.log();
    ASSERT_TRUE(person.goBackFromThePage()) << display.app.log();
    const std::regex forbidden("libGLX_|_dri\\.so|libLLVM|libQt6OpenGL|libQt6WebEngineCore");
    EXPECT_EQ(display.app.mapped(forbidden), "");
    EXPECT_TRUE(display.app.alive());
}

bool xvfbInstalled() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((fs::path(folder) / "Xvfb").c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

}  // namespace

// A home folder of its own, as every test program's (TestMain.cpp), and a private display,
// which this program's own application reads the screen from.
int main(int argc, char** argv) {
    if (!xvfbInstalled()) {
        std::puts("Xvfb is not installed");
        return 77;
    }
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    const fs::path root = pattern;
    for (const char* folder : {"home", "cache", "runtime", "data"})
        fs::create_directories(root / folder);
    fs::permissions(root / "runtime", fs::perms::owner_all);
    setenv("VELMORA_HOME", (root / "home").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    const std::string& display = XvfbDisplay::privateName();
    if (display.empty()) return 1;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    int status = 0;
    {
        QGuiApplication application(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
