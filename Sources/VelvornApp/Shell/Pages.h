#pragma once

namespace velvorn {

class AppState;
class Localization;
class PageFactory;

// Registers the device pages: each in the container of its device kind over the
// application state's list of that kind.
void registerPages(PageFactory& seiten, AppState& state, const Localization& localization);

} // namespace velvorn
