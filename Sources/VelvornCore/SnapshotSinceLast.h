#pragma once

namespace velvorn {

// How an announced snapshot stands to the one its client announced just before: a
// listener that still holds that one knows from this whether anything changed, without
// comparing the two. `unknown` when the client cannot tell (it was reset in between, or
// it does not keep track).
enum class SnapshotSinceLast { unknown, unchanged, changed };

} // namespace velvorn
