// Placeholder until the resource parser lands.
