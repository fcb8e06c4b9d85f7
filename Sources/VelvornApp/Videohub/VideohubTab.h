#pragma once

namespace velvorn {

// The two views of the router page, in the order of their tabs.
enum class VideohubTab { beschriftung, routing };

} // namespace velvorn
