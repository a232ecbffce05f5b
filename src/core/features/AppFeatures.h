#pragma once

namespace quorvex {

class CCmdTarget;
class IOpenDocuments;
class UiPort;

/// Gives the application the commands of every feature that are its own
/// rather than a view's (About, Keep Combination Links, Compare With, MIDI Settings). The
/// one place that says which they are; the application calls it once.
void registerAppFeatures(CCmdTarget& app, UiPort& ui, const IOpenDocuments& documents);

} // namespace quorvex
