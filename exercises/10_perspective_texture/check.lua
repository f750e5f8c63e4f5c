keys = "<<"
