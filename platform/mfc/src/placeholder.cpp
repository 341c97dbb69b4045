// The framework's sources arrive with its base classes.
