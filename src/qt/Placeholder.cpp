// Placeholder until the Qt shell arrives.
