#pragma once
#include "scene/PrintWrap.h"

#include <functional>

class CoverScene;
class FaceSlots;
class Prompts;
class frm3DPanel;

// Puts a book's print wrap on the window: the chosen book model, its front and spine
// faces from the wrap (one face history entry) and the book's proportions on the scale
// sliders.
struct PrintWrapContext {
    FaceSlots &faceSlots;
    Prompts &prompts;
    CoverScene &scene;
    frm3DPanel &panel;
    std::function<void(int model)> selectModel; // as the model list does
    std::function<void()> TemplateBackup;       // records the faces in the face history
};

inline const QString kPrintWrapFailureText = QStringLiteral("The print cover cannot be put on the book.");

// False (and the reason shown) when nothing changed; a face refused by the slots stops
// the rest, as a failed face load does.
bool applyPrintWrap(const PrintWrapContext &context, const QImage &wrap, const PrintWrapSpec &spec,
                    const CoverModel &model);
