#include "app/PrintWrapCommand.h"

#include "base/BusyPointer.h"
#include "base/Prompts.h"
#include "faces/FaceSlots.h"
#include "scene/CoverScene.h"
#include "scene/panel/frm3DPanel.h"

bool applyPrintWrap(const PrintWrapContext &context, const QImage &wrap, const PrintWrapSpec &spec,
                    const CoverModel &model)
{
    BusyPointer busy;
    QString why;
    const std::optional<BookFromWrap> book = bookFromWrap(wrap, spec, model, &why);
    if (!book) {
        context.prompts.error(kPrintWrapFailureText, why);
        return false;
    }
    // Choosing the model again would put its default settings back over the user's.
    if (context.scene.settings().CurrentModel != model.id)
        context.selectModel(model.id);
    for (const auto &[face, picture] : book->faces) {
        const SlotResult result = context.faceSlots.setFace(face, picture, facePictureName(face, QStringLiteral("png")));
        if (!result) {
            context.prompts.error(kWorkTextureFailureText, result.error);
            return false;
        }
    }
    context.TemplateBackup();

    SceneSettings &settings = context.scene.settings();
    settings.ScaleX = book->scale.x;
    settings.ScaleY = book->scale.y;
    settings.ScaleZ = book->scale.z;
    context.panel.InitializeControls();
    context.scene.invalidate();
    context.panel.showLiveView();
    return true;
}
