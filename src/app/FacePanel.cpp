#include "app/FacePanel.h"

#include "faces/widgets/FaceManager.h"
#include "scene/Catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString FacePanel::kView3DCaption = QStringLiteral("&3D View and final image creation");
const QString FacePanel::kBackTo2DCaption = QStringLiteral("&Back to 2D mode");

namespace {

// A step group: a light blue header strip with white bold text, then its controls.
QVBoxLayout *addStep(QVBoxLayout *column, QWidget *parent, int index, const QString &header)
{
    auto *group = new QWidget(parent);
    group->setObjectName(QStringLiteral("Frm_Tools_%1").arg(index));
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 6);
    auto *title = new QLabel(header, group);
    title->setAutoFillBackground(true);
    QPalette strip = title->palette();
    strip.setColor(QPalette::Window, QColor(139, 184, 224));
    strip.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(strip);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(title);
    column->addWidget(group);
    return layout;
}

} // namespace

FacePanel::FacePanel(QWidget *parent)
    : QWidget(parent), m_models(new QComboBox(this)), m_faces(new FaceManager(this)),
      m_undo(new QPushButton(QStringLiteral("U&ndo"), this)), m_redo(new QPushButton(QStringLiteral("&Redo"), this)),
      m_view3D(new QPushButton(kView3DCaption, this)),
      m_updateFace(new QPushButton(QStringLiteral("&Update face with active window"), this)),
      m_editFace(new QPushButton(QStringLiteral("&Edit selected face"), this)),
      m_clearFace(new QPushButton(QStringLiteral("&Clear selected face"), this)),
      m_prompt(new QCheckBox(QStringLiteral("Update faces without prompting"), this)),
      m_loadTemplate(new QPushButton(QStringLiteral("&Select template..."), this)),
      m_saveTemplate(new QPushButton(QStringLiteral("&Save work as template"), this))
{
    setObjectName(QStringLiteral("Frm_Container3D"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);

    QVBoxLayout *step1 = addStep(column, this, 0, QStringLiteral("1. 3D Model selection"));
    step1->addWidget(new QLabel(QStringLiteral("Select 3D model:"), this));
    m_models->setObjectName(QStringLiteral("Cmb_Models"));
    m_models->setToolTip(QStringLiteral("Please select a 3D model"));
    for (const CoverModel &model : coverModels())
        m_models->addItem(model.caption);
    step1->addWidget(m_models);

    QVBoxLayout *step2 = addStep(column, this, 1, QStringLiteral("2. Template selection"));
    m_loadTemplate->setObjectName(QStringLiteral("Cmd_LoadTemplate"));
    step2->addWidget(m_loadTemplate);
    m_faces->setObjectName(QStringLiteral("FM_Faces"));
    m_faces->setMinimumHeight(m_faces->sizeHint().height());
    step2->addWidget(m_faces);
    auto *history = new QHBoxLayout;
    m_undo->setObjectName(QStringLiteral("Cmd_TemplateUndo"));
    m_redo->setObjectName(QStringLiteral("Cmd_TemplateRedo"));
    // A step puts back all faces and then selects the model again, which also puts back
    // the model's default 3D settings: the user should know before pressing.
    m_undo->setToolTip(QStringLiteral("Undo the last change of the faces (Ctrl+Z). The model is selected again, "
                                      "with its default 3D view settings."));
    m_redo->setToolTip(QStringLiteral("Redo the last undone change of the faces (Ctrl+Shift+Z or Ctrl+Y). The model is "
                                      "selected again, with its default 3D view settings."));
    history->addWidget(m_undo);
    history->addWidget(m_redo);
    step2->addLayout(history);
    m_updateFace->setObjectName(QStringLiteral("Cmd_UpdateFace"));
    m_editFace->setObjectName(QStringLiteral("Cmd_EditFace"));
    m_clearFace->setObjectName(QStringLiteral("Cmd_ClearFace"));
    m_prompt->setObjectName(QStringLiteral("Chk_Prompt"));
    m_prompt->setToolTip(QStringLiteral("When you select another face, the image window of the face you leave "
                                        "updates that face without asking"));
    step2->addWidget(m_updateFace);
    step2->addWidget(m_editFace);
    step2->addWidget(m_clearFace);
    step2->addWidget(m_prompt);

    QVBoxLayout *step3 = addStep(column, this, 2, QStringLiteral("3. Model View"));
    m_view3D->setObjectName(QStringLiteral("Cmd_3DView"));
    step3->addWidget(m_view3D);

    QVBoxLayout *step4 = addStep(column, this, 3, QStringLiteral("4. Save template"));
    m_saveTemplate->setObjectName(QStringLiteral("Cmd_Generate"));
    step4->addWidget(m_saveTemplate);
    column->addStretch(1);
}
