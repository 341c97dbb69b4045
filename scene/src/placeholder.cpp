// Scene library sources arrive with their classes.
