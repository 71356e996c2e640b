#include "app/ModelSelection.h"

#include "faces/FaceSlots.h"
#include "faces/widgets/FaceManager.h"
#include "scene/Catalogue.h"
#include "scene/CoverScene.h"
#include "scene/panel/frm3DPanel.h"

#include <cmath>

ModelSelection::ModelSelection(FaceManager &faces, FaceSlots &faceSlots, CoverScene &scene, frm3DPanel &panel)
    : m_faces(faces), m_slots(faceSlots), m_scene(scene), m_panel(panel)
{
}

void ModelSelection::select(int model)
{
    const CoverModel *cover = findCoverModel(model);
    if (!cover)
        return;
    const int n = int(cover->faces.size());
    const int oldCount = m_faces.count();
    m_slots.setCount(n);
    for (int k = 1; k <= n; ++k) {
        const QString &caption = cover->faces.at(k - 1).caption;
        if (m_faces.count() < k) {
            m_faces.AddItem(caption, QImage(), 100, 100);
        } else {
            m_faces.SetFaceCaption(k, caption);
            m_faces.SetFaceImgWidth(k, 100);
            m_faces.SetFaceImgHeight(k, 100);
        }
    }
    for (int k = n + 1; k <= oldCount; ++k)
        m_faces.RemoveItem(k);
    if (m_loadTemplateIndex)
        m_loadTemplateIndex();
    m_scene.settings().CurrentModel = model;
    m_scene.BuildModelGeometry();
    m_panel.InitializeControls();
    m_panel.SetDefaultSettings();
    applyFaceSizes();
}

void ModelSelection::applyFaceSizes()
{
    const CoverModel *cover = findCoverModel(m_scene.settings().CurrentModel);
    if (!cover)
        return;
    for (int k = 1; k <= int(cover->faces.size()); ++k) {
        const CoverFace &face = cover->faces.at(k - 1);
        // The face list sizes its picture boxes in whole pixels (87.5 becomes 88).
        m_faces.SetFaceImgWidth(k, std::int32_t(std::nearbyint(face.thumbWidth)));
        m_faces.SetFaceImgHeight(k, std::int32_t(std::nearbyint(face.thumbHeight)));
        m_faces.SetFaceCaptionWidth(k, face.recommendedWidth);
        m_faces.SetFaceCaptionHeight(k, face.recommendedHeight);
    }
}
