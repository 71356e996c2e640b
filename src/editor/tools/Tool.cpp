#include "editor/tools/Tool.h"

#include "editor/ImageDocument.h"

void Tool::painted(const QRect &rect)
{
    m_context.document.backgroundChanged(rect);
}
