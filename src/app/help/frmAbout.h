#pragma once
#include <QDialog>
#include <functional>

class AppPaths;
class SettingsStore;

// The about box: the program's title, version and licence, the libraries it is built on,
// and "System Info..." (SystemInfo in a box the user can copy from).
class frmAbout : public QDialog {
    Q_OBJECT
public:
    struct Context {
        const AppPaths &paths;
        const SettingsStore &settings;
        // The OpenGL the 3D view got, asked when the information is shown.
        std::function<QString()> openGl;
    };
    explicit frmAbout(Context context, QWidget *parent = nullptr);

    // Opens the system information box (window-modal) and returns it.
    QDialog *showSystemInfo();

private:
    Context m_context;
};
