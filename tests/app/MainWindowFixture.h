#pragma once
#include "app/FacePanel.h"
#include "app/frmMain.h"
#include "base/AppPaths.h"
#include "base/Settings.h"
#include "faces/FaceSlots.h"
#include "faces/widgets/FaceManager.h"
#include "scene/CoverScene.h"
#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A real main window on fresh settings, with every folder in a temporary folder, the
// shipped meshes as data and ScriptedPrompts answering its boxes and dialogs.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings(QStringLiteral("Vantrel"), QStringLiteral("Vantrel")).clear();
        paths = std::make_unique<AppPaths>(
            AppPaths::underRoot(root.path()).withDataFolder(QStringLiteral(VANTREL_BUILD_DATA_DIR)));
    }

    // Opens the main window (with the default OpenGL device unless a factory is given).
    frmMain &openWindow(DeviceFactory deviceFactory = {})
    {
        window = std::make_unique<frmMain>(AppContext{*paths, settings, prompts}, std::move(deviceFactory));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    template <typename T>
    T *find(const QString &name) const
    {
        T *widget = window->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Shows the 3D view (when it is not shown yet) and waits for its first settled frame.
    void open3DView()
    {
        auto *button = find<QPushButton>(QStringLiteral("Cmd_3DView"));
        if (button->text() == FacePanel::kView3DCaption)
            QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->scene().framesDrawn() > 0 && !window->scene().needsFrame(); }, 10000));
    }

    // Chooses a cover model as the user does, through the model list.
    void chooseModel(int model)
    {
        auto *models = find<QComboBox>(QStringLiteral("Cmb_Models"));
        models->setCurrentIndex(model);
        Q_EMIT models->activated(model);
    }

    QTemporaryDir root;
    std::unique_ptr<AppPaths> paths;
    SettingsStore settings;
    ScriptedPrompts prompts;
    std::unique_ptr<frmMain> window;
};

// The main window opened at set-up, for tests that work on its faces: the face list,
// and per face whether its work texture exists and the texture the model draws it with.
class FaceWindowFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        openWindow();
        faces = window->findChild<FaceManager *>(QStringLiteral("FM_Faces"));
        ASSERT_NE(faces, nullptr);
    }

    bool workTexture(int face) const { return QFileInfo::exists(window->faceSlots().workTexture(face)); }
    TextureId faceTexture(int face) { return window->scene().sceneDevice().textures().faces.at(face - 1); }

    FaceManager *faces = nullptr;
};
