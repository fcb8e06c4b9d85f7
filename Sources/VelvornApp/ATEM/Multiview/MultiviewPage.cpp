/*
 * Hands out the page content as a plain QWidget, so callers need not know its class.
 */
#include "ATEM/Multiview/MultiviewPage.h"

#include "ATEM/Multiview/MultiviewContent.h"

namespace velvorn {

QWidget* makeMultiviewPage(ATEMSession& session, const Localization& texts, QWidget* parent)
{
    return new MultiviewContent(session, texts, parent);
}

} // namespace velvorn
